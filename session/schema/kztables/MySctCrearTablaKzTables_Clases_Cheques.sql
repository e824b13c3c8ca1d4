-- Clases de cheques.
DROP TABLE IF EXISTS Clases_Cheques;
CREATE TABLE Clases_Cheques (
    Id_ClaseCheque TINYINT NOT NULL AUTO_INCREMENT,
    Nombre VARCHAR(20) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Id_ClaseCheque)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Clases_Cheques (Id_ClaseCheque, Nombre) VALUES
(1, 'Propio'),
(2, 'Terceros Propio'),
(3, 'Terceros');
