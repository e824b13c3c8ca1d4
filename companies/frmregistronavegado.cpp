/*
 * Gives forms that show one dataset row at a time their navigation bar, plus helpers for look-up
 * combos and logos. A button calls Mover, the dataset reports the move through afterScroll, and
 * RegistroMovido copies the row, shows it and turns editing off. Editando() is checked at both
 * ends of that path, so a move cannot overwrite a record being edited.
 */
#include "companies/frmregistronavegado.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/navegacionregistro.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TFrmRegistroNavegado::TFrmRegistroNavegado(QWidget *owner, const QString &caption)
    : TFrmDlgBase(owner, caption, false)
{ }

void TFrmRegistroNavegado::CrearBarra(QBoxLayout *raiz, platform::Query *registros)
{
    m_registros = registros;
    auto *barra = new QHBoxLayout;
    PnlNavegacion = CrearControl<QWidget>(this, "PnlNavegacion");
    auto *nav = new QHBoxLayout(PnlNavegacion);
    nav->setContentsMargins(0, 0, 0, 0);
    CrearNavegacionDataset(PnlNavegacion, nav, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](void (platform::Dataset::*mover)()) { Mover(mover); });
    BtnNueva = CrearBoton(this, "BtnNueva", QStringLiteral("&Nueva"));
    BtnEdita = CrearBoton(this, "BtnEdita", QStringLiteral("&Edita"));
    barra->addWidget(PnlNavegacion);
    barra->addStretch(1);
    barra->addWidget(BtnNueva);
    barra->addWidget(BtnEdita);
    raiz->addLayout(barra);
    ConectarClics(this, { { BtnNueva, [this] { Nueva(); } }, { BtnEdita, [this] { Edita(); } } });
    // Listening to the dataset instead of the buttons means that moves made by code are shown too.
    connect(registros, &platform::Dataset::afterScroll, this, [this] { RegistroMovido(); });
}

void TFrmRegistroNavegado::Mover(void (platform::Dataset::*mover)())
{
    if (Editando() || !m_registros->isActive())
        return;
    (m_registros->*mover)();
}

void TFrmRegistroNavegado::RegistroMovido()
{
    if (Editando())
        return;
    const bool hayFila = m_registros->isActive() && !m_registros->isEmpty();
    // A null row makes the copier reset the record, so a closed or empty dataset does not leave
    // the previous data on view.
    m_copiar(hayFila ? m_registros : nullptr);
    MostrarRegistro();
    HabilitarEdicion(false);
}

void TFrmRegistroNavegado::HabilitarBarra(bool habilitar)
{
    PnlNavegacion->setEnabled(habilitar);
    BtnNueva->setEnabled(habilitar);
    BtnEdita->setEnabled(habilitar && !m_registros->isEmpty());
}

void LlenarComboIds(QComboBox *cmb, platform::Query *q)
{
    cmb->clear();
    // This item is added even when the query is closed, because ElegirIdEnCombo falls back to
    // index 0.
    cmb->addItem(QString(), 0);
    if (!q->isActive())
        return;
    for (int i = 0; i < q->recordCount(); ++i)
        cmb->addItem(q->valueAt(i, 1).toString(), q->valueAt(i, 0).toLongLong());
}

void ElegirIdEnCombo(QComboBox *cmb, qint64 id)
{
    const int i = cmb->findData(id);
    cmb->setCurrentIndex(i < 0 ? 0 : i);
}

void AbrirProvincias(platform::Query *q)
{
    // LlenarComboIds reads by position, so the id must stay first and the text second.
    q->setSql({ QStringLiteral("SELECT Id_Provincia, Provincia"),
        QStringLiteral("FROM kztables.provincias"), QStringLiteral("ORDER BY Provincia") });
    q->open();
}

void MostrarImagenLogo(QLabel *img, const QByteArray &logo)
{
    QPixmap p;
    if (!logo.isEmpty())
        p.loadFromData(logo);
    // Bytes that do not load leave p null and clear the label. Otherwise a 200x100 picture in a
    // 96x64 label becomes 96x48.
    img->setPixmap(p.isNull()
            ? QPixmap()
            : p.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
