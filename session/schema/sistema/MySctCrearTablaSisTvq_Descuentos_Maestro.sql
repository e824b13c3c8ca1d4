-- Tipos con letra de los descuentos por empresa: '-' y las letras A a Z.
DROP TABLE IF EXISTS Descuentos_Maestro;
CREATE TABLE Descuentos_Maestro (
  Tipo CHAR(1) NOT NULL,
  Nombre VARCHAR(40),
  Activo BOOLEAN NOT NULL DEFAULT TRUE,
  KEY Inx1 (Tipo),
  KEY Inx2 (Nombre)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Descuentos_Maestro (Tipo, Nombre) VALUES
  ('-', '-'), ('A', 'A'), ('B', 'B'), ('C', 'C'), ('D', 'D'), ('E', 'E'), ('F', 'F'), ('G', 'G'),
  ('H', 'H'), ('I', 'I'), ('J', 'J'), ('K', 'K'), ('L', 'L'), ('M', 'M'), ('N', 'N'), ('O', 'O'),
  ('P', 'P'), ('Q', 'Q'), ('R', 'R'), ('S', 'S'), ('T', 'T'), ('U', 'U'), ('V', 'V'), ('W', 'W'),
  ('X', 'X'), ('Y', 'Y'), ('Z', 'Z');
