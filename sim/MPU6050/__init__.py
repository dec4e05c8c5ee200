"""Stand-in for the MPU-6050 driver package on the simulated board:
`from MPU6050 import MPU6050` gives the module holding the class MPU6050."""
