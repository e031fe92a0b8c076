// Registers the data-access classes (TZConnection, TZReadOnlyQuery) and the
// properties a window description may set on them. Idempotent.
#pragma once

void RegisterDataComponentClasses();
