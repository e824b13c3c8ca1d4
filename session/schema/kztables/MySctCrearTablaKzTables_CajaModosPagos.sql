-- Modos de pago de los movimientos de caja.
DROP TABLE IF EXISTS CajaModosPagos;
CREATE TABLE CajaModosPagos (
    Tipo VARCHAR(1) NOT NULL,
    Nombre_Pas VARCHAR(20) NULL DEFAULT NULL,
    Nombre CHAR(10) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Tipo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CajaModosPagos (Tipo, Nombre_Pas, Nombre) VALUES
('T', 'TarjetaCredito', 'Tarjeta'),
('C', 'Contado', 'Contado'),
('H', 'Cheque', 'Cheque'),
('I', 'InicioCajaContado', 'Inicio'),
('J', 'InicioCajaCheques', 'Inicio Chq');
