/*
 * Reads and edits the one settings row of the current entity and branch: seven weekday flags and
 * the hours between which work is done. LeerCalendarioConf returns the row as a plain value, and
 * Cargar copies it into the widgets and keeps its id. Grabar later writes the widgets back to the
 * row of that id, so it needs a successful Cargar before it. ConfigurarCalendario keeps that order
 * and answers Cancel as soon as a step fails or the user backs out.
 */
#include "operations/calendario/frmcalendarioconfig.h"

#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/editorhora.h"
#include "operations/skinentidad.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Used as column, parameter and object names. Index 0 is Monday here, in kNombresDias and in Dias,
// so the three must stay in the same order.
const char *const kColumnasDias[7]
    = { "WDLunes", "WDMartes", "WDMiercoles", "WDJueves", "WDViernes", "WDSabado", "WDDomingo" };
const char *const kNombresDias[7]
    = { "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo" };

} // namespace

TRCalendarioConf LeerCalendarioConf()
{
    TRCalendarioConf c;
    // Has to come before the SELECT, which would otherwise find nothing for a branch that has no
    // row yet.
    VerificarCalendarioConf(GetIdSucursal(), GetIdEntidad());
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * "), QStringLiteral("FROM CalendarioConf"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x23), QStringLiteral("LIMIT 1") });
    q->open();
    // Without a row the defaults go back with IdCalConf 0, and Cargar turns that 0 into false.
    if (q->eof())
        return c;
    c.IdCalConf = EnteroCampo(*q, "Id_CalConf");
    for (size_t d = 0; d < 7; ++d)
        c.Dias[d] = EnteroCampo(*q, kColumnasDias[d]) != 0;
    c.Comienza = QTime::fromString(TextoCampo(*q, "WComienza"), QStringLiteral("HH:mm:ss"));
    c.Termina = QTime::fromString(TextoCampo(*q, "WTermina"), QStringLiteral("HH:mm:ss"));
    return c;
}

TFrmCalendarioConfig::TFrmCalendarioConfig(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Configurar Calendario"), true)
    , TmComienza(CrearEditorHora(this, "TmComienza"))
    , TmTermina(CrearEditorHora(this, "TmTermina"))
{
    setObjectName(QStringLiteral("FrmCalendarioConfig"));
    QList<TFilaForm> filas;
    for (size_t d = 0; d < 7; ++d) {
        ChkDias[d] = new QCheckBox(QString::fromUtf8(kNombresDias[d]), this);
        ChkDias[d]->setObjectName(QLatin1String(kColumnasDias[d]));
        filas << TFilaForm::Ancho(ChkDias[d]);
    }
    filas << TFilaForm("Comienza :", TmComienza) << TFilaForm("Termina :", TmTermina);
    auto *panel = new QWidget(this);
    DisponerFilas(panel, filas);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel);
    raiz->addLayout(FilaBotones());
}

bool TFrmCalendarioConfig::Cargar()
{
    const TRCalendarioConf c = LeerCalendarioConf();
    m_idCalConf = c.IdCalConf;
    for (size_t d = 0; d < 7; ++d)
        ChkDias[d]->setChecked(c.Dias[d]);
    TmComienza->setTime(c.Comienza);
    TmTermina->setTime(c.Termina);
    return m_idCalConf != 0;
}

bool TFrmCalendarioConfig::Validar()
{
    // Equal times are refused too, and so is a range across midnight: 22:00 to 06:00 fails because
    // 06:00 is the smaller time.
    if (TmTermina->time() <= TmComienza->time()) {
        MsjError(QStringLiteral("El horario debe terminar después de comenzar."));
        TmTermina->setFocus();
        return false;
    }
    return true;
}

bool TFrmCalendarioConfig::Grabar()
{
    QStringList sql { QStringLiteral("UPDATE CalendarioConf SET") };
    // One arg() fills both places of %1, giving for example "WDLunes = :WDLunes,". The comma at
    // the end is right because the hours always follow.
    for (size_t d = 0; d < 7; ++d)
        sql << QStringLiteral("  %1 = :%1,").arg(QLatin1String(kColumnasDias[d]));
    sql << QStringLiteral("  WComienza = :comienza, WTermina = :termina")
        << QStringLiteral("WHERE (Id_CalConf = :id)");
    return EjecutarDtMod(
        sql,
        [&](platform::Query &q) {
            for (size_t d = 0; d < 7; ++d)
                q.paramByName(QLatin1String(kColumnasDias[d]))
                    .setAsBoolean(ChkDias[d]->isChecked());
            q.paramByName(QStringLiteral("comienza")).setValue(TmComienza->time());
            q.paramByName(QStringLiteral("termina")).setValue(TmTermina->time());
            q.paramByName(QStringLiteral("id")).setAsInteger(m_idCalConf);
        },
        QStringLiteral("No se pudo grabar la configuración del calendario"));
}

TModalResult ConfigurarCalendario()
{
    TDialogoTemporal<TFrmCalendarioConfig> dlg(PropietarioDialogo());
    AplicarSkinEntidad(dlg.get());
    // Without a row id the UPDATE would have no row to aim at, so the dialog is not even shown.
    if (!dlg->Cargar())
        return QMessageBox::Cancel;
    if (dlg.Ejecutar() != QMessageBox::Ok)
        return QMessageBox::Cancel;
    return dlg->Grabar() ? QMessageBox::Ok : QMessageBox::Cancel;
}
