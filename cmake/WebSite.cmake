# cmake -DSOURCE=<web folder> -DSITE=<output folder> -P WebSite.cmake
# Copies the page's files beside the game, the shipped pages into pages/, and writes the
# service worker with a cache name made from the contents of everything it caches, so that a
# new build replaces the offline copy of an old one.
file(GLOB page_files ${SOURCE}/*)
list(FILTER page_files EXCLUDE REGEX "/sw\\.js\\.in$")
file(COPY ${page_files} DESTINATION ${SITE})
get_filename_component(tree ${SOURCE} DIRECTORY)
file(COPY ${tree}/Resources/privacy.html ${tree}/Resources/moregames.html DESTINATION ${SITE}/pages)

set(cached index.html app.js mossgrove.js mossgrove.wasm mossgrove.data manifest.webmanifest
    icon-192.png icon-512.png pages/privacy.html pages/moregames.html)
set(digest_input "")
set(cached_list "")
foreach(name IN LISTS cached)
    file(SHA256 ${SITE}/${name} sum)
    string(APPEND digest_input "${name}:${sum}\n")
    string(APPEND cached_list "  '${name}',\n")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
set(CACHED_FILES "${cached_list}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
