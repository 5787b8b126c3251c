// mossgrove: the game in a window, or headless with a play script.
#include "hosts/GameHost.h"

int main(int argc, char** argv) {
    return mossgrove::gameHostMain(argc, argv);
}
