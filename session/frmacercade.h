#pragma once
// The about box "Información": the program's version, the data of the current connection, the
// installation's warranty coupon (supervisor only) and the way to the machine information.

#include <QDialog>

namespace platform {
class Connection;
class Query;
}

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmKzInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmKzInfo(QWidget *owner = nullptr);
    ~TFrmKzInfo() override;

    QLabel *ImgIcono;
    QLabel *LblVersion;
    QLineEdit *EdServidor;
    QLineEdit *EdUsuario;
    QLineEdit *EdEmpresa;
    QLabel *DBImgTalon;
    QPushButton *BtnAceptar;
    QPushButton *BtnVerTalon;
    QPushButton *BtnInfoSistema;

    // The supplier's customer database, opened only by "Ver Talón".
    platform::Connection *MyCnctOficina;
    platform::Query *MyQGarantiasTalon;

    // Fills the version line and the connection boxes from the main connection.
    void MostrarDatos();

    void VerTalon();
};

// Shows the about box modally. Registered as the Alt+F10 action by RegistrarFormulariosAcercaDe.
void MostrarKzInfo();

// Registers the about box for Alt+F10 and the server-and-port dialog for the start-up check.
void RegistrarFormulariosAcercaDe();
