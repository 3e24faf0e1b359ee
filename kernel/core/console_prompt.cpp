/*
 * Flushes the prompt before blocking, then discards input until 'y' or EOF.
 */
#include "kernel/core/console_prompt.h"

#include <cstdio>

void Wait_For_Key_Y() {
    std::fputs("If continue, please press keyword: y\n", stdout);
    std::fflush(stdout);
    for (int ch = std::getchar(); ch != EOF && ch != 'y'; ch = std::getchar()) {
    }
}
