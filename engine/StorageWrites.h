#pragma once
// A count of the writes to the data directory (the save, the preferences): a platform whose
// files must be copied to lasting storage after a change (the browser's IndexedDB) watches it.

namespace vantor {

void noteStorageWrite();
unsigned long storageWrites();

}  // namespace vantor
