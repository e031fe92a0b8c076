// A top-level window whose client area holds controls at fixed positions.
// A derived window class is built from its stored description: the raw-data
// resource named after each class level in capitals (TForm1 -> "TFORM1").
#pragma once

#include <string>
#include <vector>

#include "formstream/PublishedClass.h"
#include "toolkit/WinControl.h"

struct IconImage;

// When true, a derived window class without any stored description fails
// to construct (EResNotFound); when false it comes up empty.
extern bool RequireDerivedFormResource;

class TForm : public TWinControl {
 public:
  // An empty window; derived classes then call ReadStoredDescription.
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const char* ClassName() const noexcept override { return "TForm"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The window has no menu and no border of its own, so the client area is
  // the whole window.
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }

  void Show();
  void Hide();
  bool Showing() const;
  // A close request, as from the window manager: the main window ends the
  // program (terminated flag), any other window is hidden. A window that
  // another client destroys is closed the same way.
  void Close();
  // Frees the window at the application's next idle time.
  void Release();

  GtkWindow* Window() { return GTK_WINDOW(Handle()); }
  bool HasIcon() const { return has_icon_; }
  // The icon the window manager shows (_NET_WM_ICON): `small`, then
  // `large` when it is another image; either may be nullptr.
  void SetIconImages(const IconImage* small, const IconImage* large);

 protected:
  // Reads the stored description of every class level of `cls` into this
  // window, base levels first (see FormLoader.h for what reading does).
  // Throws EResNotFound when no level has one and RequireDerivedFormResource
  // is set.
  void ReadStoredDescription(const TPublishedClass& cls);

  GtkWidget* CreateWidget() override;
  void InitializeWidget(GtkWidget* widget) override;
  void BoundsChanged() override;

 private:
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnDestroyEvent(GtkWidget*, GdkEvent*, gpointer self);
  static void OnRealize(GtkWidget*, gpointer self);
  void WriteIconProperty();
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);

  std::string caption_;
  // The icon's images as the property holds them: per image its width,
  // height and ARGB pixels, row by row (format 32: one long each).
  std::vector<unsigned long> icon_property_;
  bool has_icon_ = false;
  bool focus_given_ = false;
  bool syncing_bounds_ = false;
};
