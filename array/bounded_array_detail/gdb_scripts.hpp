// Tells GDB where this library's pretty-printers are.
#ifndef BOUNDED_ARRAY_DETAIL_GDB_SCRIPTS_HPP_
#define BOUNDED_ARRAY_DETAIL_GDB_SCRIPTS_HPP_

// Every translation unit that includes the library adds one entry to its
// object's .debug_gdb_scripts section: a byte 1 (a Python script file) and
// the script's path. The section holds mergeable strings, so the linker
// keeps one copy of the entry however many objects carry it. GDB opens the
// path as written (it does not look these entries up in its auto-load
// scripts-directory) and runs the script only if it lies in its auto-load
// safe-path, which holds /usr/share/gdb/auto-load by default.
//
// BOUNDED_ARRAY_GDB_SCRIPT is that path, a string literal with no quote or
// backslash in it; the installed CMake package defines it as the script in
// its own prefix. Otherwise it is the script under /usr when one is
// installed there, and without one there is no entry, so that a program
// built from a copy of the header does not make GDB warn of a missing
// script. Define BOUNDED_ARRAY_NO_GDB_SCRIPTS for no entry at all.
// Only ELF objects built by GCC or clang have the section; the entry is
// code-free, so it adds no static initialisation and no symbol.

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a string the assembler needs
#if !defined(BOUNDED_ARRAY_NO_GDB_SCRIPTS) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#if !defined(BOUNDED_ARRAY_GDB_SCRIPT) && defined(__has_include)
#if __has_include("/usr/share/gdb/auto-load/bounded_array_printers.py")
#define BOUNDED_ARRAY_GDB_SCRIPT "/usr/share/gdb/auto-load/bounded_array_printers.py"
#endif
#endif
#ifdef BOUNDED_ARRAY_GDB_SCRIPT
// %progbits, not @progbits: on some targets (32-bit ARM) '@' starts a comment.
asm(".pushsection \".debug_gdb_scripts\", \"MS\", %progbits, 1\n"
    ".byte 1\n"
    ".asciz \"" BOUNDED_ARRAY_GDB_SCRIPT
    "\"\n"
    ".popsection\n");
#endif
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // BOUNDED_ARRAY_DETAIL_GDB_SCRIPTS_HPP_
