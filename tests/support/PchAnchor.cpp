// The one source of `test_pch`, the target whose precompiled header every test executable
// reuses (tests/CMakeLists.txt). It has nothing of its own to compile.
