-- Divisas, con las dos del sistema
DROP TABLE IF EXISTS `DIVISAS`;
CREATE TABLE `DIVISAS` (
  `Id_Divisa` BIGINT NOT NULL AUTO_INCREMENT,
  `Codigo` CHAR(1) DEFAULT NULL,
  `Nombre` VARCHAR(10) DEFAULT NULL,
  `Abreviacion` VARCHAR(3) DEFAULT NULL,
  `Valor` DECIMAL(20,9) DEFAULT 0,
  `Fecha` DATE DEFAULT NULL,
  `Hora` TIME DEFAULT NULL,
  `Estado` SMALLINT DEFAULT 20,
  PRIMARY KEY (`Id_Divisa`),
  KEY `Inx2` (`Codigo`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO `DIVISAS` (`Codigo`, `Nombre`, `Abreviacion`, `Valor`, `Estado`) VALUES
  ('P', 'PESOS', '$', 1.00, 20),
  ('D', 'DOLARES', 'U$S', 1.00, 20);
