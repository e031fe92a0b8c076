// Index
//   [SECTION] Widget types that hand out the table object
//   [SECTION] The link
#include "toolkit/a11y/ScreenReaderLink.h"

#include "toolkit/a11y/AccessibleTable.h"

namespace {

// [SECTION] Widget types that hand out the table object

// Widget data: the link that makes the table object.
constexpr const char* kLinkKey = "pv-grid-accessibility";

GQuark TableQuark() {
  static const GQuark quark = g_quark_from_static_string("pv-grid-accessible");
  return quark;
}

// The grid's table object when the widget belongs to a live grid; what GTK+
// would make for the parent class otherwise.
AtkObject* GetAccessible(GtkWidget* widget) {
  if (auto* table = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), TableQuark())))
    return table;
  auto* link = static_cast<ScreenReaderLink*>(g_object_get_data(G_OBJECT(widget), kLinkKey));
  AtkObject* table = link != nullptr ? link->Accessible() : nullptr;
  if (table == nullptr) {
    auto* parent = GTK_WIDGET_CLASS(g_type_class_peek_parent(GTK_WIDGET_GET_CLASS(widget)));
    return parent->get_accessible(widget);
  }
  // The widget keeps the object for as long as it lives, as GTK+ does.
  g_object_set_qdata_full(G_OBJECT(widget), TableQuark(), g_object_ref(table), g_object_unref);
  return table;
}

void HandOutTable(gpointer klass, gpointer) {
  GTK_WIDGET_CLASS(klass)->get_accessible = GetAccessible;
}

// A subclass of `parent`, named `name`, whose widgets hand out the table
// object; it adds nothing else.
GType HandingOutTable(GType parent, const char* name) {
  GTypeQuery query;
  g_type_query(parent, &query);
  return g_type_register_static_simple(parent, g_intern_static_string(name), query.class_size,
                                       HandOutTable, query.instance_size, nullptr,
                                       static_cast<GTypeFlags>(0));
}

GType GridFrameType() {
  static const GType type = HandingOutTable(GTK_TYPE_FRAME, "PvGridFrame");
  return type;
}

GType GridCellAreaType() {
  static const GType type = HandingOutTable(GTK_TYPE_FIXED, "PvGridCellArea");
  return type;
}

// `widget` hands out the table object that `link` makes.
void Hold(GtkWidget*& pointer, GtkWidget* widget, ScreenReaderLink* link) {
  pointer = widget;
  g_object_set_data(G_OBJECT(widget), kLinkKey, link);
}

void LetGo(GtkWidget*& pointer) {
  if (pointer == nullptr) return;
  g_object_set_data(G_OBJECT(pointer), kLinkKey, nullptr);
  pointer = nullptr;
}

}  // namespace

// [SECTION] The link

ScreenReaderLink::ScreenReaderLink(GridWidgetParts& grid) : grid_(grid) {}

void ScreenReaderLink::Release() {
  Forget();
  LetGo(frame_);
  LetGo(cells_);
}

GtkWidget* ScreenReaderLink::NewFrame() {
  Forget();
  LetGo(frame_);
  GtkWidget* frame = GTK_WIDGET(g_object_new(GridFrameType(), nullptr));
  Hold(frame_, frame, this);
  return frame;
}

GtkWidget* ScreenReaderLink::NewCellArea() {
  LetGo(cells_);
  GtkWidget* cells = GTK_WIDGET(g_object_new(GridCellAreaType(), nullptr));
  Hold(cells_, cells, this);
  return cells;
}

AtkObject* ScreenReaderLink::Accessible() {
  if (table_ == nullptr && frame_ != nullptr) table_.reset(AccessibleTableNew(grid_, frame_));
  return table_.get();
}

void ScreenReaderLink::Forget() {
  if (table_ == nullptr) return;
  AccessibleTableDetach(table_.get());
  table_.reset();
}
