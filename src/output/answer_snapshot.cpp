#include "output/answer_snapshot.h"

#include "db/dataset.h"
#include "db/field.h"
#include "db/sql_text.h"
#include "output/folder_text.h"
#include "query/work_table_reservation.h"

#include <QSet>
#include <vector>

namespace output {

namespace {

constexpr int kRigheBlocco = 10000;

// A table cannot hold two columns of one name (a join may show two).
QString nomeUnico(const QString& nome, QSet<QString>& usati)
{
    QString candidato = nome;
    for (int n = 1; usati.contains(candidato.toUpper()); ++n)
        candidato = nome + QLatin1Char('_') + QString::number(n);
    usati.insert(candidato.toUpper());
    return candidato;
}

} // namespace

CopiaRisposta::CopiaRisposta(db::DataSet& risposta, const QString& directoryLavoro)
{
    std::vector<int> numeri;
    std::vector<db::FieldDef> definizioni;
    QSet<QString> usati;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field* campo = risposta.field(i);
        if (!campo->visible())
            continue;
        numeri.push_back(campo->fieldNo());
        definizioni.push_back({nomeUnico(campo->fieldName(), usati), campo->dataType(), campo->size(), false});
    }
    tabella_.fieldDefs() = definizioni;
    tabella_.setPrimaryIndex(QString());
    query::RicreaTabella(tabella_, ConBarraFinale(directoryLavoro) + QStringLiteral("QUERY\\RISPTMP\\EXPORT"),
                         QStringLiteral("EXPORT.DB"));

    try {
        risposta.fetchAll();
        std::vector<db::Record> blocco;
        blocco.reserve(kRigheBlocco);
        for (int riga = 0; riga < risposta.recordCount(); ++riga) {
            db::Record record;
            record.reserve(numeri.size());
            for (const int numero : numeri)
                record.push_back(risposta.valueAt(riga, numero));
            blocco.push_back(std::move(record));
            if (static_cast<int>(blocco.size()) == kRigheBlocco) {
                tabella_.appendRecords(blocco);
                blocco.clear();
            }
        }
        if (!blocco.empty())
            tabella_.appendRecords(blocco);
    } catch (...) {
        // A copy half made is removed at once, not left to fill the disk;
        // the first failure is the one the user is told.
        try {
            tabella_.close();
            tabella_.deleteTable();
        } catch (...) {
        }
        throw;
    }
    tabella_.close();
    tabella_.shareWithReaders();
}

CopiaRisposta::~CopiaRisposta()
{
    try {
        tabella_.deleteTable();
    } catch (...) {
        // Nothing else may fail an export that is over; the name is free
        // again either way.
    }
}

QString CopiaRisposta::sql() const
{
    QString nome = tabella_.fileName();
    if (nome.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        nome.chop(3);
    return QStringLiteral("SELECT * FROM ") + db::sqlIdentifier(nome);
}

} // namespace output
