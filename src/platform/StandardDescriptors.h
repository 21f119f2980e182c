#pragma once
// Standard input, output and error at start-up. A program started with one of them closed
// ("tolvane --batch cases.csv --output z.csv >&- 2>&-") would hand that number to the next
// file it opens, and its messages would be written into that file.

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (for reading on 0, for
// writing on 1 and 2), so that no file the program opens later takes one of them. Where
// /dev/null cannot be opened, a descriptor that can neither be read nor written holds the
// number instead. False when a number stays free.
bool openClosedStandardDescriptors();
