-- Feriados nacionales.
DROP TABLE IF EXISTS Feriados;
CREATE TABLE Feriados (
    Id_Feriado INT NOT NULL AUTO_INCREMENT,
    Fecha DATE NULL DEFAULT NULL,
    Descripcion VARCHAR(120) NULL DEFAULT NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
    PRIMARY KEY (Id_Feriado),
    KEY IX_Fecha (Fecha)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Feriados (Fecha, Descripcion) VALUES
('2017-01-01', 'Año Nuevo'),
('2017-02-27', 'Carnaval'),
('2017-02-28', 'Carnaval'),
('2017-03-24', 'Día Nacional de la Memoria por la Verdad y la Justicia'),
('2017-04-02', 'Día del Veterano y de los Caídos en la Guerra de Malvinas'),
('2017-04-13', 'Jueves Santo'),
('2017-04-14', 'Viernes Santo'),
('2017-05-01', 'Día del Trabajador'),
('2017-05-25', 'Día de la Revolución de Mayo'),
('2017-06-17', 'Paso a la Inmortalidad del General Martín Miguel de Güemes'),
('2017-06-20', 'Paso a la Inmortalidad del General Manuel Belgrano'),
('2017-07-09', 'Día de la Independencia'),
('2017-08-17', 'Paso a la Inmortalidad del General José de San Martín'),
('2017-10-12', 'Día del Respeto a la Diversidad Cultural'),
('2017-11-20', 'Día de la Soberanía Nacional'),
('2017-12-08', 'Inmaculada Concepción de María'),
('2017-12-25', 'Navidad');
