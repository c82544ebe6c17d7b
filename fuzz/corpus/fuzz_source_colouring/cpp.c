/*
 * A C seed mixing a slash-star comment, a string and shift signs.
 */
#include <stdio.h>
int main() { /*/ x */ return printf("%d\n", 1<<<2); }
