-- Provincias. La fila 0 empieza con un blanco para que quede primera al ordenar por nombre.
DROP TABLE IF EXISTS Provincias;
CREATE TABLE Provincias (
    Id_Provincia TINYINT NOT NULL,
    Provincia VARCHAR(20) NULL DEFAULT NULL,
    Cod_Prov_IB SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id_Provincia)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Provincias (Id_Provincia, Provincia, Cod_Prov_IB) VALUES
(0, ' No Definida', 900),
(1, 'Capital Federal', 901),
(2, 'Buenos Aires', 902),
(3, 'Catamarca', 903),
(4, 'Cordoba', 904),
(5, 'Corrientes', 905),
(6, 'Chaco', 906),
(7, 'Chubut', 907),
(8, 'Entre Rios', 908),
(9, 'Formosa', 909),
(10, 'Jujuy', 910),
(11, 'La Pampa', 911),
(12, 'La Rioja', 912),
(13, 'Mendoza', 913),
(14, 'Misiones', 914),
(15, 'Neuquen', 915),
(16, 'Rio Negro', 916),
(17, 'Salta', 917),
(18, 'San Juan', 918),
(19, 'San Luis', 919),
(20, 'Santa Cruz', 920),
(21, 'Santa Fe', 921),
(22, 'Santiago Del Estero', 922),
(23, 'Tierra Del Fuego', 923),
(24, 'Tucuman', 924),
(25, 'Exterior', 0);
