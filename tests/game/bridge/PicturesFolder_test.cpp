/*
 * Checks how the desktop's pictures folder is chosen, first from the text of a user-dirs file
 * alone and then from a real environment. The second test builds a temporary home and changes
 * HOME, XDG_CONFIG_HOME and XDG_PICTURES_DIR through scoped objects, adding one source at a time
 * so that each find() shows which one wins. The scopes put the old values back as they end, so
 * later tests see the environment as it was.
 */
#include "Classes/crossplatformapi/desktop/PicturesFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

TEST(PicturesFolder, ReadsThePicturesLineOfTheUserDirectories) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A value counts when it is quoted and is an absolute path once $HOME is filled in. Leading
    // spaces and a missing final newline are accepted; a commented, unquoted, relative or empty
    // value gives an empty result.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
        // A translated desktop: the folder is not called Pictures.
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kid/Bilder"},
        {"  XDG_PICTURES_DIR=\"/media/photos\"", "/media/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My Pictures\"", "/home/kid/My Pictures"},
        {"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"\"\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicturesFolder::fromUserDirs(c.text, "/home/kid"), c.expected) << c.text;
    }
    // With no home to fill in, $HOME/Pictures must not turn into /Pictures at the root.
    EXPECT_EQ(PicturesFolder::fromUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"", ""), "");
}

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // A null value clears the variable. The name is kept as a pointer, so it has to outlive the
    // object, as string literals do.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before the change, since setenv may invalidate the pointer from getenv. The
            // optional keeps "was unset" apart from "was empty".
            m_old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(PicturesFolder, FallsBackFromTheEnvironmentToTheSettingsToHomePictures) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path home =
        fs::temp_directory_path() / ("bridge-pictures-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    ScopedEnvironment homeVariable("HOME", home.c_str());
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnvironment picturesVariable("XDG_PICTURES_DIR", nullptr);
        EXPECT_EQ(PicturesFolder::find(), (home / "Pictures").string());

        // The temporary stream closes at the end of the statement, so the line is on disk before
        // find() reads it.
        std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
        EXPECT_EQ(PicturesFolder::find(), (home / "Fotos").string());

        fs::create_directories(home / "elsewhere");
        std::ofstream(home / "elsewhere" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/album\"\n";
        // The file under .config still names Fotos, so /srv/album shows that XDG_CONFIG_HOME
        // replaces that place.
        ScopedEnvironment elsewhere("XDG_CONFIG_HOME", (home / "elsewhere").c_str());
        EXPECT_EQ(PicturesFolder::find(), "/srv/album");
    }
    {
        // The variable wins although the settings file in .config is still there.
        ScopedEnvironment picturesVariable("XDG_PICTURES_DIR", "/tmp/chosen");
        EXPECT_EQ(PicturesFolder::find(), "/tmp/chosen");
    }
    {
        ScopedEnvironment picturesVariable("XDG_PICTURES_DIR", nullptr);
        // Without HOME neither the settings nor the default folder can be located, and the result
        // is empty.
        ScopedEnvironment noHome("HOME", nullptr);
        EXPECT_EQ(PicturesFolder::find(), "");
    }
    fs::remove_all(home);
}
