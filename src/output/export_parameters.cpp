/*
 * Reads and writes one export parameter by name, choosing the store on every call: the
 * environment's parameter methods when ambiente_ is set, otherwise a fresh IniFile on the fixed
 * path with section ditta_ and key nome.
 */
#include "output/export_parameters.h"

#include "environment/tabx_form.h"
#include "os/ini_file.h"

namespace output {

namespace {

const QString kFileIni = QStringLiteral("c:\\windows\\trevkan.ini");

} // namespace

ParametriEsportazione::ParametriEsportazione(environment::TTabXForm* ambiente, const QString& ditta)
    : ambiente_(ambiente)
    , ditta_(ditta)
{
}

QString ParametriEsportazione::Leggi(const QString& nome) const
{
    if (ambiente_)
        return ambiente_->CaricaParametro(nome);
    return os::IniFile(kFileIni).readString(ditta_, nome);
}

void ParametriEsportazione::Scrivi(const QString& nome, const QString& valore)
{
    // With an environment, the company handed to the store is the environment's own Ditta, not
    // ditta_.
    if (ambiente_)
        ambiente_->ScriviParametroTrevkan(ambiente_->Ditta, nome, valore);
    else
        os::IniFile(kFileIni).writeString(ditta_, nome, valore);
}

} // namespace output
