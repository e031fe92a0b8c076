#include "toolkit/Form.h"

#include <vector>

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "formstream/ClassRegistry.h"
#include "formstream/FormLoader.h"
#include "formstream/FormParser.h"
#include "toolkit/Application.h"
#include "toolkit/EventDelivery.h"
#include "toolkit/IconGroup.h"
#include "toolkit/Resources.h"
#include "toolkit/StandardClasses.h"

// After the others: Xlib's macros would clash with their names.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

bool RequireDerivedFormResource = false;

namespace {

XErrorHandler gdk_error_handler = nullptr;
bool window_taken_away = false;

// A window that another client destroys dies under requests already on
// their way to the server, and GDK ends the program at the first X error
// it was not told to expect, with status 1, before the loss is even read.
// An error about a window of ours that is no more (the X server names it,
// GDK still knows it) tells of such a loss, and every error after it is
// the loss's fallout (a pixmap never made for it, drawing on that): this
// program ends on the loss of any of its windows, as a close of the main
// window or a cancel of the error dialog.
int IgnoreErrorsOfTakenWindows(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      gdk_xid_table_lookup_for_display(gdk_x11_lookup_xdisplay(display), error->resourceid) !=
          nullptr)
    window_taken_away = true;
  if (window_taken_away) return 0;
  return gdk_error_handler(display, error);
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

TForm::~TForm() {
  BeginDestroy();
  // Owned components go while the window still stands, so that controls
  // never outlive the widgets they sit on.
  DestroyComponents();
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (HandleAllocated()) gtk_window_set_title(Window(), caption_.c_str());
}

void TForm::ReadStoredDescription(const TPublishedClass& cls) {
  RegisterStandardClasses();
  std::vector<const TPublishedClass*> levels;
  for (const TPublishedClass* level = &cls; level != nullptr; level = level->Parent())
    levels.insert(levels.begin(), level);
  bool found = false;
  for (const TPublishedClass* level : levels) {
    const std::string resource = AsciiUpper(level->Name());
    const auto text = FindResource(resource, ResourceType::RawData);
    if (!text) continue;
    found = true;
    const FormObject description = ParseFormDescription(*text, resource);
    FormLoadRequest request;
    request.description = &description;
    request.source = resource;
    request.root = this;
    request.root_class_name = level->Name();
    request.root_class = GlobalClassRegistry().Find("TForm");
    request.published = &cls;
    request.registry = &GlobalClassRegistry();
    LoadFormDescription(request);
  }
  if (!found && RequireDerivedFormResource)
    throw EResNotFound("Form resource " + cls.Name() +
                       " not found. For resourceless forms CreateNew constructor must be used. "
                       "See the global variable RequireDerivedFormResource.");
}

GtkWidget* TForm::CreateWidget() {
  // Once, after GDK has set its own handler up.
  if (gdk_error_handler == nullptr)
    gdk_error_handler = XSetErrorHandler(&IgnoreErrorsOfTakenWindows);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // A layout does not grow with its children: the window may shrink below
  // them, and they are clipped.
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(layout, 1, 1);
  gtk_container_add(GTK_CONTAINER(window), layout);
  gtk_widget_show(layout);
  SetClientArea(layout);
  return window;
}

void TForm::InitializeWidget(GtkWidget* widget) {
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, caption_.c_str());
  g_signal_connect(widget, "delete-event", G_CALLBACK(&TForm::OnDeleteEvent), this);
  g_signal_connect(widget, "destroy-event", G_CALLBACK(&TForm::OnDestroyEvent), this);
  g_signal_connect_after(widget, "realize", G_CALLBACK(&TForm::OnRealize), this);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(&TForm::OnFocusIn), this);
  g_signal_connect(widget, "configure-event", G_CALLBACK(&TForm::OnConfigure), this);
  BoundsChanged();
  // Children get their widgets; the window itself stays hidden until shown.
  TWinControl::InitializeWidget(widget);
}

void TForm::BoundsChanged() {
  if (!HandleAllocated() || syncing_bounds_) return;
  // The window asks for its stored place and size (the window manager may
  // decide otherwise).
  gtk_window_move(Window(), Left(), Top());
  gtk_window_resize(Window(), Width() > 0 ? Width() : 1, Height() > 0 ? Height() : 1);
}

void TForm::Show() {
  // A window mapped for the first time is placed and given the focus by the
  // window manager. Asking for activation as well would cost round trips
  // and, with no user's timestamp yet, make the window manager complain.
  if (!gtk_widget_get_visible(Handle())) {
    gtk_widget_show(Handle());
    return;
  }
  // Shown already: bring it to the front and give it the focus.
  gtk_window_present(Window());
}

void TForm::Hide() {
  if (HandleAllocated()) gtk_widget_hide(Handle());
}

bool TForm::Showing() const {
  return const_cast<TForm*>(this)->HandleAllocated() &&
         gtk_widget_get_visible(const_cast<TForm*>(this)->Handle());
}

void TForm::Close() {
  if (Application != nullptr && Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}

void TForm::Release() {
  if (Application != nullptr) Application->ReleaseForm(this);
}

void TForm::SetIconImages(const IconImage* small, const IconImage* large) {
  icon_property_.clear();
  for (const IconImage* image : {small, large != small ? large : nullptr}) {
    if (image == nullptr) continue;
    GdkPixbuf* pixbuf = image->pixbuf.get();
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    icon_property_.push_back(static_cast<unsigned long>(width));
    icon_property_.push_back(static_cast<unsigned long>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const guchar* p = pixels + y * stride + x * channels;
        const unsigned long a = alpha ? p[3] : 0xff;
        icon_property_.push_back(a << 24 | static_cast<unsigned long>(p[0]) << 16 |
                                 static_cast<unsigned long>(p[1]) << 8 | p[2]);
      }
    }
  }
  if (gtk_widget_get_realized(Handle())) WriteIconProperty();
}

void TForm::WriteIconProperty() {
  // Written as a property directly rather than through GTK+'s icon list:
  // GTK+ would also draw the icon into a pixmap for the old-style hints,
  // through shared memory that costs a round trip to set up at start (and
  // gdk_property_change asks the server for an atom it never needs here).
  // Every window manager of today reads this property.
  if (icon_property_.empty()) return;
  GdkWindow* window = gtk_widget_get_window(Handle());
  XChangeProperty(
      GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window),
      gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_WM_ICON"),
      XA_CARDINAL, 32, PropModeReplace,
      reinterpret_cast<const unsigned char*>(icon_property_.data()),
      static_cast<int>(icon_property_.size()));
}

void TForm::OnRealize(GtkWidget*, gpointer self) {
  // After GTK+'s own realize, which clears the property.
  auto* form = static_cast<TForm*>(self);
  DeliverEvent(form, [form] { form->WriteIconProperty(); });
}

gboolean TForm::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* form = static_cast<TForm*>(self);
  DeliverEvent(form, [form] { form->Close(); });
  return TRUE;  // the window stays until it is destroyed at shut-down
}

gboolean TForm::OnDestroyEvent(GtkWidget*, GdkEvent*, gpointer self) {
  // Another client destroyed the window (xdotool windowclose, a window
  // manager's clean-up): nobody can use or close it any more, so it is
  // closed as by a close request.
  auto* form = static_cast<TForm*>(self);
  window_taken_away = true;
  DeliverEvent(form, [form] { form->Close(); });
  // The widgets stay, as after a close, until shut-down frees them; drawing
  // on the gone window does nothing meanwhile.
  return TRUE;
}

gboolean TForm::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
  auto* form = static_cast<TForm*>(self);
  DeliverEvent(form, [form] {
    if (form->focus_given_) return;
    form->focus_given_ = true;
    // No control is named to take the focus: the first in tab order does.
    if (TControl* first = form->FirstFocusableControl()) first->SetFocus();
  });
  return FALSE;
}

gboolean TForm::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* form = static_cast<TForm*>(self);
  DeliverEvent(form, [form, event] {
    // The user or window manager moved or sized the window: keep the
    // bounds in step without asking the window system again.
    form->syncing_bounds_ = true;
    form->SetBounds(event->x, event->y, event->width, event->height);
    form->syncing_bounds_ = false;
  });
  return FALSE;
}
