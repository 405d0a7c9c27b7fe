// A shared library that is no server: it has none of the server exports.
extern "C" __attribute__((visibility("default"))) int keldTestNotAServer() { return 1310; }
