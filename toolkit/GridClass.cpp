#include "toolkit/GridClass.h"

// The grid's class joins the registry once the grid itself is built.
void RegisterGridClass(ClassRegistry&) {}
