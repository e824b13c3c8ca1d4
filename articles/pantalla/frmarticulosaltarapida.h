#pragma once
// "Ingrese Nuevo Código Artículo": a new article from a code and a description, every other
// column at the defaults of a new article. The code may be proposed by the automatic codes.

#include "articles/articulos.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosAltaRapida : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosAltaRapida(QWidget *owner = nullptr);

    TRArticulo Art;
    bool SugNuevoCod = false;
    quint8 IdConjuntoArt = 0;

    QLineEdit *EdtCodigo;
    QLineEdit *EdtDescripcion;
    QPushButton *BtnSugerir;
    QPushButton *BtnVerificar;
    QLabel *StatusBar;

    void SugerirCodigo();
    // The look-up of the typed code that enables the description and acceptance.
    void VerificarCodigo();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
};

// With accounting in use and its setting on, asks for the new article's purchase account and
// imputes it (nothing when the article has one already or the picker is cancelled).
void ImputarCuentaArticuloNuevo(const TRArticulo &art);

// On OK (1) the record holds the new article as stored; on Cancel nothing was created.
TModalResult IngresarNuevoArticulo(const QString &titulo, TRArticulo &articulo);
