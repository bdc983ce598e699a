#pragma once

class EntryList;
class QListView;

// The entries a list box of the sheet (the cities, the funds) shows: the model behind it,
// made the first time it is asked for, so that the layout that reads and writes the list's
// file and the pick list that serves its field change the same entries, and the list box
// follows them.
EntryList *ListBox_Entries(QListView *list);
