// Bring-up of the toolkit: creates the application object (which installs
// itself as the handler of last resort for errors nothing catches) and then
// initialises GTK+ with the command line, which takes GTK+'s own options out
// of it. When no display can be opened, GTK+ ends the process with its own
// message. The way out is ExitProgram (Application.h).
#pragma once

void InitializeToolkit(int& argc, char**& argv);
