// Registers the toolkit's classes with the description reader: TControl
// (properties only), TForm, TButton, TDBGrid and TDatasource. Idempotent;
// windows call it before reading their descriptions.
#pragma once

void RegisterStandardClasses();

// Factory helper for controls: makes a `T` owned by `owner` and placed on
// `container`, which must be a window or another container control.
class TComponent;
class TWinControl;
TWinControl* ContainerForControl(TComponent* container);
