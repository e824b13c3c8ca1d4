#pragma once
// "Ingrese Dirección": a street, its number, locality, province and country from the shared
// catalogues.

#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmDlgDireccion : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDlgDireccion(const QString &titulo, QWidget *owner = nullptr);

    QLineEdit *EdCalle, *EdAltura;
    QComboBox *CboProvincia, *CboLocalidad, *CboPais;
    QPushButton *BtnAceptar, *BtnCancelar;

    // The localities of the chosen province, first selected.
    void LlenarLocalidades();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Aceptar();
};

// Asks an address; the modal result, and on OK the five texts.
int PedirDireccion(const QString &titulo, QString &calle, QString &altura, QString &pais,
    QString &localidad, QString &provincia);
