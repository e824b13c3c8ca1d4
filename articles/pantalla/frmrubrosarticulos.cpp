/*
 * Asks for a set of category codes as text with ranges and hands it back both as typed and as a
 * plain list. SeleccionarRubros creates the dialog, calls Abrir to load the stored sets and the
 * permitted codes, runs it and then reads EdtRubros. That edit is the shared state: the sets combo
 * and the Rubros button both write into it, and Validar judges its text against permission 25.
 */
#include "articles/pantalla/frmrubrosarticulos.h"

#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

bool EsListaDeCodigos(const QString &lista)
{
    // Each comma must be followed by digits, so "1,5" matches while an empty text, "1,,5" and
    // "1-5" do not; ranges have to be expanded first. Static, so the pattern is built once.
    static const QRegularExpression re(QStringLiteral("^\\d+(,\\d+)*$"));
    return re.match(lista).hasMatch();
}

TResultadoRubros ValidarRubrosElegidos(
    const QString &elegidos, bool tienePermiso25, const QString &permitidos)
{
    // Blank is answered before the permission is looked at, so it gives Vacios with or without
    // permission 25.
    if (elegidos.trimmed().isEmpty())
        return TResultadoRubros::Vacios;
    if (!tienePermiso25)
        return TResultadoRubros::Aceptados;
    TConjCodigos elegido, permitido;
    // A blank limit counts as the full range. With limit "1-10", the choice "5,7" is accepted and
    // "5,20" is refused, because 20 lies outside.
    const QString limite = permitidos.trimmed().isEmpty() ? QStringLiteral("0-2047") : permitidos;
    // A text that cannot be parsed, on either side, ends in the same refusal as a code outside the
    // limit.
    if (!TextoAConjCodigos(elegidos, elegido) || !TextoAConjCodigos(limite, permitido)
        || !ContieneConjCodigos(permitido, elegido))
        return TResultadoRubros::NoPermitidos;
    return TResultadoRubros::Aceptados;
}

TFrmRubrosArticulos::TFrmRubrosArticulos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Rubros"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmRubrosArticulos");
    MyQConjuntos = CrearConsultaDtMod(this, "MyQConjuntos");
    auto *f = new QWidget(this);
    EdtRubros = CrearEdit(this, "EdtRubros", 255);
    EdtRubros->setToolTip(QStringLiteral("Ingrese Como ejemplo 1-10,5,7-2000 "));
    // Only the characters are restricted while typing; the structure of the text is parsed in
    // ValidarRubrosElegidos.
    EdtRubros->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,\\-]*")), EdtRubros));
    CboConjuntos = CrearControl<QComboBox>(this, "CboConjuntos");
    DisponerFilas(
        f, { { "Seleccione los Rubros entre 0-2047", EdtRubros }, { "Conjuntos :", CboConjuntos } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    BtnRubros = CrearBoton(this, "BtnRubros", QStringLiteral("&Rubros"));
    raiz->addWidget(BtnRubros);
    raiz->addLayout(FilaBotones());
    setEnterAcepta(true);
    connect(BtnRubros, &QPushButton::clicked, this, &TFrmRubrosArticulos::ElegirRubros);
    // The activated signal comes only from a choice by the user, so filling and resetting the
    // combo in Abrir adds nothing to the edit.
    connect(CboConjuntos, &QComboBox::activated, this, &TFrmRubrosArticulos::ElegirConjunto);
    resize(420, 160);
}

void TFrmRubrosArticulos::Abrir()
{
    MyQConjuntos->setSql(
        { QStringLiteral("SELECT *,"), QStringLiteral("CONCAT(CodConjunto,' - ',Nombre) AS CodNom"),
            QStringLiteral("FROM Articulos_Conjuntos"),
            QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(32, QString()),
            QStringLiteral("      AND Activo"), QStringLiteral("ORDER BY CodConjunto") });
    MyQConjuntos->open();
    CboConjuntos->clear();
    const int col = MyQConjuntos->fieldByName(QStringLiteral("CodNom")).index();
    // Items are added in query order, so a combo index is also a row number of MyQConjuntos;
    // ElegirConjunto depends on this.
    for (int i = 0; i < MyQConjuntos->recordCount(); ++i)
        CboConjuntos->addItem(MyQConjuntos->valueAt(i, col).toString());
    CboConjuntos->setCurrentIndex(-1);
    EdtRubros->setText(GetRubrosPermitidos());
    EdtRubros->setFocus();
}

void TFrmRubrosArticulos::ElegirConjunto(int fila)
{
    if (fila < 0 || fila >= MyQConjuntos->recordCount())
        return;
    const QString rubros
        = MyQConjuntos
              ->valueAt(fila, MyQConjuntos->fieldByName(QStringLiteral("ConjuntoRubros")).index())
              .toString()
              .trimmed();
    const QString actual = EdtRubros->text().trimmed();
    // The full range is replaced, since adding a set to it would change nothing. Otherwise the set
    // is appended: "1-10" with the set "20,30" becomes "1-10,20,30".
    if (actual.isEmpty() || actual == QLatin1String("0-2047"))
        EdtRubros->setText(rubros);
    else
        EdtRubros->setText(actual + u',' + rubros);
}

void TFrmRubrosArticulos::ElegirRubros()
{
    QString elegidos;
    // Unlike a set, this choice replaces the whole text; a cancelled or empty one leaves it as it
    // was.
    if (SeleccionarRubroArticulo(true, false, elegidos) == QMessageBox::Ok && !elegidos.isEmpty()) {
        EdtRubros->setText(elegidos);
        RubrosStrLcl = elegidos;
    }
}

bool TFrmRubrosArticulos::Validar()
{
    const QString elegidos = EdtRubros->text().trimmed();
    if (elegidos.isEmpty()) {
        MsjInformacion(QStringLiteral("Debe Asignar Rubro."));
        EdtRubros->setFocus();
        return false;
    }
    QString permitidos;
    const bool tiene = GetValorPermiso(25, false, permitidos);
    if (!tiene)
        return true;
    // Empty text and a missing permission have already returned, so only NoPermitidos or Aceptados
    // can come back here.
    switch (ValidarRubrosElegidos(elegidos, true, permitidos)) {
    case TResultadoRubros::NoPermitidos:
        MsjInformacion(QStringLiteral("El Usuario \"") + NombreUsuarioActual()
            + QStringLiteral("\", no posee permisos para relizar esta consulta."));
        EdtRubros->setText(permitidos);
        EdtRubros->setFocus();
        return false;
    default:
        return true;
    }
}

TModalResult SeleccionarRubros(QString &lista, QString &texto)
{
    // Cleared before the dialog runs, so leaving it without OK gives two empty texts.
    lista.clear();
    texto.clear();
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmRubrosArticulos> f(PropietarioDialogo());
    f->Abrir();
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get()) {
        texto = f->EdtRubros->text().trimmed();
        lista = ExpandirListaCodigos(texto);
    }
    return r;
}
