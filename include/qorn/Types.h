/* The integer types and the linkage marker that all Qorn APIs share. */
#ifndef QORN_TYPES_H
#define QORN_TYPES_H

/* These have the same width on every machine; none of them is ever a long. */
typedef unsigned char UNUM8;
typedef signed char SNUM8;
typedef unsigned short UNUM16;
typedef signed short SNUM16;
typedef unsigned int UNUM32;
typedef signed int SNUM32;
typedef char CHAR8;

/* Marks what a library exports. */
#define QORN_EXPORT __attribute__((visibility("default")))

/* Declares an enumeration that is 32 bits wide and may hold any 32-bit value:
 *     QORN_ENUM(NAME){FIRST = 1, SECOND = 2};
 * C has no way to fix an enumeration's type, so there NAME is UNUM32. */
#ifdef __cplusplus
#define QORN_ENUM(name) enum name : UNUM32
#else
#define QORN_ENUM(name)                                                                                                \
    typedef UNUM32 name;                                                                                               \
    __extension__ enum
#endif

#endif
