// Linked only into the sanitizer test binaries; see tests/support/CMakeLists.txt.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
