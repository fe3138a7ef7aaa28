/*
 * Keeps one set of search options for the whole program.
 */
#include "editor/FindOptions.h"

FindOptions& LastFind()
{
    static FindOptions options;
    return options;
}
