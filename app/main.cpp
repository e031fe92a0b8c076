// partsview: shows the parts table of ./Kivra.sq3 in a read-only grid.
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Toolkit.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  // The toolkit's modules come up first: the application object, then GTK+
  // with the command line (it takes out its own options).
  InitializeToolkit(argc, argv);

  RequireDerivedFormResource = true;
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();

  ExitProgram(0);
}
