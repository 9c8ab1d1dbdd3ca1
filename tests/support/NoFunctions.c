/* A shared library that exports none of the functions the game looks up in the system libraries
   it opens when first needed: tests put it where those libraries are looked for. */
int bananorbit_no_functions(void) { return 0; }
