/*
 * Ties the window's fields and click handler to the names used in its stored description;
 * constructing the form fills them in, and a click then opens the query.
 */
#include "ui/Unit1.h"

#include "ui/DataComponentClasses.h"

TForm1* Form1 = nullptr;

const TPublishedClass& TForm1::Published() {
  static const TPublishedClass published = [] {
    TPublishedClass c("TForm1", nullptr);
    c.Field("Button1", "TButton", &TForm1::Button1)
        .Field("Datasource1", "TDatasource", &TForm1::Datasource1)
        .Field("DBGrid1", "TDBGrid", &TForm1::DBGrid1)
        .Field("ZConnection1", "TZConnection", &TForm1::ZConnection1)
        .Field("ZReadOnlyQuery1", "TZReadOnlyQuery", &TForm1::ZReadOnlyQuery1)
        .Method("Button1Click", &TForm1::Button1Click);
    return c;
  }();
  return published;
}

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  // Has to come before the description is read, which creates components by class name.
  RegisterDataComponentClasses();
  ReadStoredDescription(Published());
}

void TForm1::Button1Click(TComponent*) {
  ZReadOnlyQuery1->Open();
}
