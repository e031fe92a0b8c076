// Links a data set to data-aware controls: forwards the set's news to every
// control that registered a TDataLink.
#pragma once

#include "core/Component.h"
#include "core/ObserverList.h"
#include "dataset/DataSet.h"

class TDataSource;

// Implemented by data-aware controls.
class TDataLink {
 public:
  virtual ~TDataLink() = default;
  virtual void DataEvent(TDataSource* source, TDataEvent event) = 0;
  // The source is going away (told once, the link already removed): forget
  // it without calling it.
  virtual void DataSourceRemoved(TDataSource* source) = 0;
};

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  ~TDataSource() override;

  const char* ClassName() const noexcept override { return "TDatasource"; }

  TDataSet* DataSet() const { return dataset_; }
  // Re-linking tells the controls Closed for the old set and Opened for the
  // new one when it is active.
  void SetDataSet(TDataSet* dataset);

  bool AutoEdit() const { return auto_edit_; }
  void SetAutoEdit(bool v) { auto_edit_ = v; }
  // While disabled, the set's news are not passed on; switching tells the
  // controls Closed (disabled) or Opened (enabled) when the set is active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // A control's request to edit: with AutoEdit on and the set browsing it
  // reaches the set's Edit (which may throw).
  void Edit();

  // Links may be added and removed at any time, also while an event is
  // being delivered; a link removed meanwhile gets no further event. A
  // source that goes away tells each link still there DataSourceRemoved,
  // and no event.
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

  // Called by the data set.
  void DataSetEvent(TDataEvent event);
  // Called once by a data set that goes away, as its destruction begins:
  // unlinks it and tells the controls Closed, unless this source is itself
  // being destroyed.
  void DataSetRemoved(TDataSet* dataset);

 protected:
  // Leaves the data set and tells the links that this source goes away.
  void DetachClients() override;

 private:
  void Broadcast(TDataEvent event);

  TDataSet* dataset_ = nullptr;
  bool auto_edit_ = true;
  bool enabled_ = true;
  ObserverList<TDataLink> links_;
};
