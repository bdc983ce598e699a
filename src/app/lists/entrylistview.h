#pragma once

class EntryList;
class QListWidget;

// Makes `view` show `entries`: it takes their entries now, and follows every change of them
// from then on. Nothing but the model changes what the view holds.
void ShowEntries(QListWidget *view, const EntryList *entries);
