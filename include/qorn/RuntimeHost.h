/* How a C++ program that links libqorn-vci-rt-p describes itself.
 *
 * QuvRtGetVersionInformation reports these values as the two items of its host list. They start empty and 0, and the
 * library never changes them. Assign them while no thread is in that function. */
#ifndef QORN_RUNTIME_HOST_H
#define QORN_RUNTIME_HOST_H

#include "qorn/Types.h"

#ifdef __cplusplus

#include <string>

/* Inside the library these are static members of a class of this name, which gives them the same symbols. */
namespace CVCIManager
{

/* The first item. */
QORN_EXPORT extern std::string strPC_PRODUCT_NAME;
QORN_EXPORT extern UNUM32 uiPC_VERSION;
QORN_EXPORT extern UNUM32 uiPC_DATE;

/* The second item. */
QORN_EXPORT extern std::string strRUNTIME_API_NAME;
QORN_EXPORT extern UNUM32 uiAPI_VERSION;
QORN_EXPORT extern UNUM32 uiAPI_DATE;

} // namespace CVCIManager

#endif

#endif
