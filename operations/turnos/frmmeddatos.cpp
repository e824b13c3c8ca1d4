/*
 * Shows the appointments' settings in a small dialog and stores them on leaving.
 * MostrarConfiguracionTurnos opens the settings row, Cargar copies it into the controls and keeps
 * the original, and Salir compares what Valores reads back with that original. A changed set of
 * values must pass the configuration check and be written before the dialog closes; an unchanged
 * one closes without touching the database. Cargar has to run before Valores, which starts from
 * the kept original.
 */
#include "operations/turnos/frmmeddatos.h"

#include "foundation/appmsg.h"
#include "foundation/disposicionform.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "operations/editorhora.h"
#include "operations/skinentidad.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Monday first on the screen; the index is the settings row's (Sunday first).
const struct
{
    const char *leyenda;
    size_t dia;
} kDiasPantalla[7] = { { "Lunes", 1 }, { "Martes", 2 }, { "Miércoles", 3 }, { "Jueves", 4 },
    { "Viernes", 5 }, { "Sabado", 6 }, { "Domingo", 0 } };

} // namespace

// CustomizeWindowHint with just the title hint gives a title bar without a close button, so the
// user leaves through BtnSalir or Esc, both of which end in Salir.
TFrmMedDatos::TFrmMedDatos(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , DBEditInicioJornada(CrearEditorHora(this, "DBEditInicioJornada"))
    , DBEditFinJornada(CrearEditorHora(this, "DBEditFinJornada"))
    , DBEditBlockTurno(new QSpinBox(this))
    , ChkUsaProfesionales(new QCheckBox(QStringLiteral("Usa Profesionales"), this))
    , ChkUsaObrasSociales(new QCheckBox(QStringLiteral("Usa Obras Sociales"), this))
    , BtnSalir(new QPushButton(QStringLiteral("&Salir"), this))
{
    setObjectName(QStringLiteral("FrmMedDatos"));
    setWindowTitle(QStringLiteral("Datos Generales del Modula Medica y Turnos"));
    DBEditBlockTurno->setObjectName(QStringLiteral("DBEditBlockTurno"));
    // The spin box holds its value to this range. 0 can still be entered; whether such a length
    // will do is left to ErrorConfiguracionTurnos in Salir.
    DBEditBlockTurno->setRange(0, 65535);
    ChkUsaProfesionales->setObjectName(QStringLiteral("ChkUsaProfesionales"));
    ChkUsaObrasSociales->setObjectName(QStringLiteral("ChkUsaObrasSociales"));
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    QList<TFilaForm> dias;
    for (const auto &d : kDiasPantalla) {
        // The settings index, not the screen position, picks the box and its column name: "Lunes"
        // comes first on screen but is box 1, and "Domingo" comes last but is box 0.
        ChkAtiende[d.dia] = new QCheckBox(QString::fromUtf8(d.leyenda), this);
        ChkAtiende[d.dia]->setObjectName(QLatin1String(kColumnasAtiende[d.dia]));
        dias << TFilaForm::Ancho(ChkAtiende[d.dia]);
    }
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(GrupoFilas(this, "GrpDias", QStringLiteral("Días de atención"), dias, 2));
    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { TFilaForm("Inicio y fin de jornada :", { DBEditInicioJornada, DBEditFinJornada }),
            TFilaForm("Duración de los turnos :", DBEditBlockTurno),
            TFilaForm::Ancho(ChkUsaProfesionales), TFilaForm::Ancho(ChkUsaObrasSociales) });
    raiz->addWidget(panel);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnSalir);
    raiz->addLayout(botones);
    connect(BtnSalir, &QPushButton::clicked, this, &TFrmMedDatos::Salir);
}

void TFrmMedDatos::Cargar(const TRMedTurnosDatos &datos)
{
    m_original = datos;
    for (size_t d = 0; d < 7; ++d)
        ChkAtiende[d]->setChecked(datos.Atiende[d]);
    DBEditInicioJornada->setTime(datos.InicioJornada);
    DBEditFinJornada->setTime(datos.FinJornada);
    DBEditBlockTurno->setValue(datos.BlockTurno);
    ChkUsaProfesionales->setChecked(datos.UsaProfesionales);
    ChkUsaObrasSociales->setChecked(datos.UsaObrasSociales);
}

TRMedTurnosDatos TFrmMedDatos::Valores() const
{
    // Starting from the original carries over whatever the settings hold that has no control here.
    TRMedTurnosDatos d = m_original;
    for (size_t i = 0; i < 7; ++i)
        d.Atiende[i] = ChkAtiende[i]->isChecked();
    d.InicioJornada = DBEditInicioJornada->time();
    d.FinJornada = DBEditFinJornada->time();
    d.BlockTurno = DBEditBlockTurno->value();
    d.UsaProfesionales = ChkUsaProfesionales->isChecked();
    d.UsaObrasSociales = ChkUsaObrasSociales->isChecked();
    return d;
}

void TFrmMedDatos::Salir()
{
    const TRMedTurnosDatos d = Valores();
    // Compared field by field: a setting added to the dialog must also be added here, or a change
    // to it alone would close the dialog without being stored.
    const bool cambio = d.Atiende != m_original.Atiende
        || d.InicioJornada != m_original.InicioJornada || d.FinJornada != m_original.FinJornada
        || d.BlockTurno != m_original.BlockTurno
        || d.UsaProfesionales != m_original.UsaProfesionales
        || d.UsaObrasSociales != m_original.UsaObrasSociales;
    if (cambio) {
        // A setting the agenda cannot cut into slots is not stored.
        const QString error = ErrorConfiguracionTurnos(d);
        if (!error.isEmpty()) {
            MsjError(error);
            return;
        }
        // On a failed write the dialog stays open with the typed values, and m_original is
        // untouched, so the next exit sees the same change and tries again.
        if (!DtModMed().GrabarMedTurnosDatos(d))
            return;
    }
    accept();
}

void MostrarConfiguracionTurnos()
{
    TEnterComoTabGuard enter(true);
    if (!DtModMed().AbrirMedTurnosDatos())
        return;
    TDialogoTemporal<TFrmMedDatos> dlg(PropietarioDialogo());
    AplicarSkinEntidad(dlg.get());
    dlg->Cargar(DtModMed().Datos());
    dlg.Ejecutar();
}
