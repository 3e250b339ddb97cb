#pragma once
// The query tool window on a small table of known widths, its answer shown,
// for the export tests: COD VARCHAR(3), NOME VARCHAR(12), IMPORTO DOUBLE,
// DATA DATE, NOTE (a text blob).
#include "../query/query_fixture.h"

#include "output/export_flow.h"
#include "output/qibesp_form.h"
#include "query/iblquery_form.h"
#include "query/output_hook.h"
#include "ui/radio_group.h"

#include <QFile>
#include <QPushButton>

class ExportTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        auto archive = host.archive();
        archive.execute(QStringLiteral("CREATE TABLE PICCOLA (COD VARCHAR(3), NOME VARCHAR(12), IMPORTO DOUBLE PRECISION,"
                                       " DATA DATE, NOTE BLOB SUB_TYPE TEXT)"));
        const char* righe[] = {
            "('A', 'Caffè città', 1234.5, '2024-03-05', 'uno;due')",
            "('BB', 'l´acqua', 0, NULL, NULL)",
            "('C€', 'Œuvre', -2, '2024-12-31', 'riga' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'nuova')",
        };
        for (const char* valori : righe)
            archive.execute(QStringLiteral("INSERT INTO PICCOLA (COD, NOME, IMPORTO, DATA, NOTE) VALUES ")
                            + QString::fromUtf8(valori));
        riapri();
        output::InstallaUscite();
    }

    // A new connection and window, which see what was committed (rows,
    // and database triggers, which an attachment reads when it starts).
    void riapri()
    {
        form.reset();
        generatore.reset();
        risposta.close();
        tabella.close();
        principale.close();
        database.close();
        test_support::openWithSnapshotTransaction(database, transaction, host.filePath(QStringLiteral("dati/archivio.fdb")));
        apriTabellaPrincipale(QStringLiteral("PICCOLA"));
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
    }

    void TearDown() override
    {
        form.reset();
        query::ImpostaUscite({});
        QueryTest::TearDown();
    }

    bool esegui() { return form->EseguiInterrogazione(); }

    // Sets the grouping digit of the answer field.
    void raggruppa(const QString& campo, int cifra)
    {
        form->Generatore->Codici.SettaRaggruppamento(form->Risposta()->fieldByName(campo)->fieldNo(), cifra);
    }

    static QByteArray leggi(const QString& percorso)
    {
        QFile file(percorso);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(file mancante)");
    }

    // "&Esporta" with the dialog answered by `compila`, which sets its
    // controls and presses a button; `attese` then adds the messages the
    // export is expected to show.
    void esporta(std::function<void(output::TQIBEspForm&)> compila, std::function<void()> attese = {})
    {
        script.expectModal(QStringLiteral("QIBEspForm"), [compila](ui::Form& f) {
            compila(static_cast<output::TQIBEspForm&>(f));
        });
        if (attese)
            attese();
        form->ButtonEsporta->click();
    }

    QString trevkan() const { return host.driveC() + QStringLiteral("windows/trevkan.ini"); }

    std::unique_ptr<query::TIBLQueryForm> form;
};
