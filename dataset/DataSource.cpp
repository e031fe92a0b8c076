/*
 * Passes a data set's events on to the registered links while the source is enabled, and sends its
 * own Opened or Closed when it is re-linked, switched or loses its set. The set and the source
 * point at each other, so a change of link detaches from the old set before it attaches to the new
 * one.
 */
#include "dataset/DataSource.h"

TDataSource::~TDataSource() {
  // A source on the stack is not freed with delete.
  BeginDestroy();
}

void TDataSource::DetachClients() {
  if (dataset_ != nullptr) dataset_->DetachDataSource(this);
  dataset_ = nullptr;
  links_.TakeAll().ForEach([this](TDataLink* link) { link->DataSourceRemoved(this); });
}

void TDataSource::SetDataSet(TDataSet* dataset) {
  if (dataset == dataset_) return;
  TDataSet* old = dataset_;
  if (old != nullptr) old->DetachDataSource(this);
  dataset_ = dataset;
  if (dataset_ != nullptr) dataset_->AttachDataSource(this);
  if (!enabled_) return;
  // Links that handle this Closed already get the new set, or null, from DataSet().
  if (old != nullptr && old->Active()) Broadcast(TDataEvent::Closed);
  if (dataset_ != nullptr && dataset_->Active()) Broadcast(TDataEvent::Opened);
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Sent before the flag drops, so links still see Enabled() as true during Closed.
  if (!enabled && dataset_ != nullptr && dataset_->Active()) Broadcast(TDataEvent::Closed);
  enabled_ = enabled;
  if (enabled && dataset_ != nullptr && dataset_->Active()) Broadcast(TDataEvent::Opened);
}

void TDataSource::Edit() {
  if (auto_edit_ && dataset_ != nullptr && dataset_->State() == dsBrowse) dataset_->Edit();
}

void TDataSource::AddLink(TDataLink* link) {
  links_.Add(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
  links_.Remove(link);
}

void TDataSource::DataSetEvent(TDataEvent event) {
  if (enabled_) Broadcast(event);
}

void TDataSource::DataSetRemoved(TDataSet* dataset) {
  // The set has emptied its list of sources already.
  if (dataset == nullptr || dataset != dataset_) return;
  dataset_ = nullptr;
  if (enabled_ && !Destroying()) Broadcast(TDataEvent::Closed);
}

void TDataSource::Broadcast(TDataEvent event) {
  // A link may remove itself or others meanwhile.
  links_.ForEach([this, event](TDataLink* link) { link->DataEvent(this, event); });
}
