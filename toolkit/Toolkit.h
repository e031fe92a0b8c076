// Bring-up and finalisation of the toolkit's modules. Bring-up creates the
// application object (which installs itself as the handler of last resort
// for errors nothing catches) and then initialises GTK+ with the command
// line, which takes GTK+'s own options out of it. When no display can be
// opened, GTK+ ends the process with its own message.
#pragma once

void InitializeToolkit(int& argc, char**& argv);
// Destroys the application object (and with it what it still owns); safe to
// call twice.
void FinalizeToolkit();
