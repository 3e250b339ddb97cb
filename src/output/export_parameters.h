#pragma once
// Where the export dialog keeps its folders and switches: the working
// environment's parameter store when there is one, otherwise the company's
// section of "c:\windows\trevkan.ini".
#include <QString>

namespace environment { class TTabXForm; }

namespace output {

class ParametriEsportazione {
public:
    // ambiente may be null; it must outlive this object.
    ParametriEsportazione(environment::TTabXForm* ambiente, const QString& ditta);

    // "" when the parameter is missing.
    QString Leggi(const QString& nome) const;
    void Scrivi(const QString& nome, const QString& valore);

private:
    environment::TTabXForm* ambiente_;
    QString ditta_;
};

} // namespace output
