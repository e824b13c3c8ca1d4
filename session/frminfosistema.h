#pragma once
// "Información de Sistema": the machine's processor, memory, system, screen and network, read
// when the form opens. Display only.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TRInfoSistema;

class TFrmSystemInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSystemInfo(QWidget *owner = nullptr);

    // Fills every box from the record, then the public address and the list of local addresses.
    void Llenar(const TRInfoSistema &info, const QString &ipPublica, const QStringList &ipsLocales);

    QLineEdit *EdTiempoFuncionamiento;
    QLineEdit *EdFabricante;
    QLineEdit *EdModelo;
    QLineEdit *EdFrecuencia;
    QLineEdit *EdCacheL2;
    QLineEdit *Ed64Bits;
    QLineEdit *EdRamTotal;
    QLineEdit *EdRamLibre;
    QLineEdit *EdVirtualTotal;
    QLineEdit *EdVirtualLibre;
    QLineEdit *EdVersionSO;
    QLineEdit *EdProductId;
    QLineEdit *EdServicePack;
    QLineEdit *EdTamanioPantalla;
    QLineEdit *EdBitsPantalla;
    QLineEdit *EdNombreEquipo;
    QLineEdit *EdGrupoTrabajo;
    QLineEdit *EdIPLocal;
    QLineEdit *EdUsuarioActual;
    QLineEdit *EdIPPublica;
    QListWidget *LstIPsLocales;
    QPushButton *BtnAceptar;
};

// Reads the machine's data and shows the form modally. A failed public-address request is told
// to the user and leaves "IP Publica" empty; the form opens all the same.
void MostrarSystemInfo();
