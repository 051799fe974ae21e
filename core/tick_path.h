#pragma once

// Marks the code that the clock window runs at its ticks, and what runs only between the release
// of the start-up pages and the ticks (the double-click that starts the stopwatch). The compiler
// puts such functions side by side in the executable (its hot text), so that after the release
// running them maps back one neighbourhood of pages, not one for each function where it happens
// to lie among the rest.
#define TICK_PATH [[gnu::hot]]
