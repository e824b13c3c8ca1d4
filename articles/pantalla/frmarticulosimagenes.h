#pragma once
// The pictures of one article, one at a time, in a window that does not block the caller.

#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

namespace platform {
class Query;
}

class TFrmArticulosImagenesMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosImagenesMuestra(QWidget *owner = nullptr);

    platform::Query *MyQImagenes;
    QLabel *ImgArticulo;
    QLabel *StatusBar;
    QPushButton *BtnAnterior;
    QPushButton *BtnSiguiente;
    QPushButton *BtnSalir;

    // False when the article has no pictures.
    bool Cargar(qint64 idArticulo);
    void Mostrar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;
};

// Nothing for article 0 or while a viewer is open; "Artículo sin Images" without pictures.
void MostrarImagenesArticulo(qint64 idArticulo);
