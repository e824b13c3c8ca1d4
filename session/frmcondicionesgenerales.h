#pragma once
// "Condiciones Generales": the options of the current branch (decimals, commissions, receipts,
// general behaviour, credit limits, default deposits) and the skin of the current entity. The
// values are stored in the main data module's rows only when the form is accepted, except the
// default deposits, which are stored as soon as they are picked.

#include "foundation/enlacecampos.h"
#include "foundation/frmdlgbase.h"

#include <initializer_list>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmDatosCondicionesGenerales : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosCondicionesGenerales(QWidget *owner = nullptr);
    ~TFrmDatosCondicionesGenerales() override;

    // The skins offered, in the order shown.
    static const QStringList &Skins();

    qint16 IdDepIn = 0;
    qint16 IdDepOut = 0;
    QString CodDepIn;
    QString NomDepIn;
    QString CodDepOut;
    QString NomDepOut;

    // Carry the user's grants; the panels and groups follow them.
    QAction *ActCobradores;
    QAction *ActEmpCtaCteRiesgoFinanciero;
    QAction *ActUsaDepositos;

    QSpinBox *SpnDecimalesPrecios;
    QSpinBox *SpnDecimalesUnidades;
    QSpinBox *SpnDecimalesInsumos;
    QSpinBox *SpnDecimalesPiezas;
    QWidget *pnlCobradores;
    QWidget *PnlSkin;
    QComboBox *CmbSkin;
    QLineEdit *EdLimiteCtaCte;
    QWidget *PnlRiesgo;
    QGroupBox *GrpDepositoIn;
    QLineEdit *EdCodDepIn;
    QLineEdit *EdNomDepIn;
    QPushButton *BtnDepIn;
    QGroupBox *GrpDepositoOut;
    QLineEdit *EdCodDepOut;
    QLineEdit *EdNomDepOut;
    QPushButton *BtnDepOut;

    // The check box of a branch or entity column (null when the form has none).
    QCheckBox *Casilla(const QString &columna) const;

    // Grants, panels, deposits and values of the current rows (steps before showing).
    void Preparar();
    // Stores the branch row and then the entity row, each when it changed; one unit of work.
    void Grabar();
    // Drops what the controls changed (the rows were never touched).
    void Descartar();

    void BtnDepInClick();
    void BtnDepOutClick();

protected:
    bool Validar() override;

private:
    QCheckBox *casilla(QWidget *padre, const QString &columna, const QString &leyenda);
    // The branch's check boxes one under another, from pairs of column and caption.
    void casillas(
        QWidget *padre, std::initializer_list<std::pair<const char *, const char *>> filas);
    void MostrarDepositos();

    TEnlaceCampos m_enlace;
};

// Opens the form on the current branch and entity. On OK the main window applies the skin again.
TModalResult MostrarCondicionesGenerales();

// Stores the changed rows of the branch and the entity as one unit of work: on a failure both
// tables are read again as they are on the server and the error is thrown.
void GrabarFilasSucursalEntidad(const TEnlaceCampos &enlace);
// Cancels an edit left open on the branch or the entity row.
void DescartarFilasSucursalEntidad();
