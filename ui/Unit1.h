// The main window: a button above a data grid, and the three data
// components behind the grid. Everything is set up by the stored
// description TFORM1 (Form1.pvform); the only code is the button's handler.
#pragma once

#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"
#include "dataset/DataSource.h"
#include "formstream/PublishedClass.h"
#include "toolkit/Button.h"
#include "toolkit/DBGrid.h"
#include "toolkit/Form.h"

class TForm1 : public TForm {
 public:
  // Builds the window from its stored description.
  explicit TForm1(TComponent* owner);

  const char* ClassName() const noexcept override { return "TForm1"; }

  // Published: filled in from the description by name.
  TButton* Button1 = nullptr;
  TDataSource* Datasource1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TZConnection* ZConnection1 = nullptr;
  TZReadOnlyQuery* ZReadOnlyQuery1 = nullptr;

  // Button1's OnClick: opens the parts query (opening an open query does
  // nothing); any failure goes to the standard error dialog.
  void Button1Click(TComponent* sender);

  // The fields and handlers the description may bind to.
  static const TPublishedClass& Published();
};

extern TForm1* Form1;
