#pragma once
// "Ingrese Código Artículo": a typed code or bar code turned into an article (the extended code
// from 11 characters on); unknown and inactive articles are reported in the status bar.

#include "articles/articulos.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosCodigo : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosCodigo(QWidget *owner = nullptr);

    TRArticulo Art;
    QLineEdit *EdtCodigo;
    QLineEdit *EdtDescripcion;
    QPushButton *BtnBuscar;
    QLabel *StatusBar;

    void VerificarCodigo();
    void Buscar();
    void Cancelar();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void MostrarElegido();
};

// On OK the caller's record holds the article; otherwise it is left as it was.
TModalResult IngresarCodigoArticulo(const QString &titulo, TRArticulo &articulo);
