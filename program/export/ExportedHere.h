#pragma once

#include "program/export/ExportModel.h"

namespace data { class Connection; }

namespace ledgerexport {

// The documents the export screens of this workstation stamped, while its connection to the
// company stays open: a document another screen found stamped meanwhile is then told apart from
// one another workstation exported. A connection closed or opened again starts with none.
void noteExportedHere(const data::Connection &connection, ExportKind kind, qint32 documentId);
bool wasExportedHere(const data::Connection &connection, ExportKind kind, qint32 documentId);

}
